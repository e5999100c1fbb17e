// TQnList: the abstract list the engine passes across its interfaces (window children, child
// sprites, particles, key frames, model parts). Iteration is type-erased: an iterator owns a heap
// position object (TIteratorData) that it clones when copied, so one loop works over TQnLinkList
// and TQnVectorList alike. Header-only.
#pragma once
#include <memory>
#include <vector>

namespace CV50 {

template <class T>
class TQnList {
public:
    // The position behind an iterator. Equal compares with a position of the same list kind.
    class TIteratorData {
    public:
        virtual TIteratorData* Clone() const = 0;
        virtual ~TIteratorData() = default;
        virtual T* Get() = 0;
        virtual const T* Get() const = 0;
        virtual TIteratorData* Inc() = 0;
        virtual TIteratorData* Dec() = 0;
        virtual bool Equal(const TIteratorData& other) const = 0;
    };

    // Shared handle code of iterator and reverse_iterator. The position may be null
    // (a default-constructed or moved-from iterator): copying, assigning and destroying
    // such a handle is safe, and two null handles compare equal.
    template <class Derived>
    class base_iterator {
    public:
        base_iterator() = default;
        explicit base_iterator(TIteratorData* data) : mData(data) {}
        base_iterator(const base_iterator& other) : mData(CloneOf(other)) {}
        base_iterator(base_iterator&&) noexcept = default;
        base_iterator& operator=(const base_iterator& other)
        {
            mData.reset(CloneOf(other)); // clone first: self-assignment stays valid
            return *this;
        }
        base_iterator& operator=(base_iterator&&) noexcept = default;
        ~base_iterator() = default;

        T& operator*() const { return *mData->Get(); }
        T* operator->() const { return mData->Get(); }

        Derived& operator++()
        {
            mData->Inc();
            return Self();
        }
        Derived& operator--()
        {
            mData->Dec();
            return Self();
        }
        // Yields a copy at the current element, then advances this one: the way to erase
        // while walking (erase the copy, keep walking with this iterator).
        Derived operator++(int)
        {
            Derived copy(Self());
            mData->Inc();
            return copy;
        }

        bool operator==(const base_iterator& other) const
        {
            if (!mData || !other.mData)
                return !mData && !other.mData;
            return mData->Equal(*other.mData);
        }

        // The position object, for the owning list's insert and erase.
        TIteratorData* Data() const { return mData.get(); }

    protected:
        static TIteratorData* CloneOf(const base_iterator& other)
        {
            return other.mData ? other.mData->Clone() : nullptr;
        }
        Derived& Self() { return static_cast<Derived&>(*this); }

        std::unique_ptr<TIteratorData> mData;
    };

    class iterator : public base_iterator<iterator> {
    public:
        using base_iterator<iterator>::base_iterator;
    };

    class reverse_iterator : public base_iterator<reverse_iterator> {
    public:
        using base_iterator<reverse_iterator>::base_iterator;
    };

    virtual T& front() { return *begin(); }
    virtual T& back() { return *--end(); }
    virtual iterator begin() = 0;
    virtual iterator begin() const = 0;
    virtual iterator end() = 0;
    virtual iterator end() const = 0;
    virtual reverse_iterator rbegin() = 0;
    virtual reverse_iterator rbegin() const = 0;
    virtual reverse_iterator rend() = 0;
    virtual reverse_iterator rend() const = 0;
    // Inserts a copy of the value before the position (at end() it appends).
    virtual bool insert(const iterator& position, const T& value) = 0;
    virtual bool empty() const = 0;
    virtual bool push_back(const T& value) = 0;
    virtual bool push_front(const T& value) = 0;
    virtual bool pop_back() = 0;
    virtual bool pop_front() = 0;
    // Removes the element at the position. The iterator is not advanced: it may then only
    // be assigned or destroyed.
    virtual bool erase(const iterator& position) = 0;
    virtual bool clear() = 0;
    virtual bool sort() = 0;

    // Appends copies of every element of the other list in order; stops with false at the
    // first push_back that fails.
    virtual bool push_back_list(const TQnList& other)
    {
        if (&other == this) {
            // Appending a list to itself would walk its own new tail (and, in a vector,
            // positions that the growth invalidates): append a snapshot instead.
            std::vector<T> snapshot;
            for (iterator it = begin(), last = end(); it != last; ++it)
                snapshot.push_back(*it);
            for (const T& value : snapshot)
                if (!push_back(value))
                    return false;
            return true;
        }
        for (iterator it = other.begin(), last = other.end(); it != last; ++it)
            if (!push_back(*it))
                return false;
        return true;
    }

    virtual int size() const = 0;
    // 0 for TQnLinkList, 1 for TQnVectorList.
    virtual int GetType() = 0;
    virtual ~TQnList() = default;
};

// The position object of every list kind: one position of the underlying container.
// StdIt is the container's iterator, a raw element pointer, or a std::reverse_iterator of
// either (whose held position is one past the visited element).
template <class T, class StdIt>
class TQnListPosition final : public TQnList<T>::TIteratorData {
public:
    using Data = typename TQnList<T>::TIteratorData;

    explicit TQnListPosition(StdIt position) : mPosition(position) {}

    Data* Clone() const override { return new TQnListPosition(mPosition); }
    T* Get() override { return &*mPosition; }
    const T* Get() const override { return &*mPosition; }
    Data* Inc() override
    {
        ++mPosition;
        return this;
    }
    Data* Dec() override
    {
        --mPosition;
        return this;
    }
    bool Equal(const Data& other) const override
    {
        auto* same = dynamic_cast<const TQnListPosition*>(&other);
        return same && same->mPosition == mPosition;
    }

    StdIt& Position() { return mPosition; }

    // The container position behind an iterator, or null when the iterator is empty or
    // comes from another kind of list.
    static TQnListPosition* Of(const typename TQnList<T>::iterator& it)
    {
        return dynamic_cast<TQnListPosition*>(it.Data());
    }

private:
    StdIt mPosition;
};

} // namespace CV50
