// TQnVectorList: the contiguous TQnList (std::vector), in the global namespace. It cannot
// push_front, pop_front or sort. Any insertion may move every element and so invalidates
// all positions; erase invalidates positions at and after the erased element.
#pragma once
#include <functional>
#include <iterator>
#include <vector>

#include "core/qn_list.h"

template <class T>
using TQnVectorListIter = CV50::TQnListPosition<T, T*>;
template <class T>
using TQnVectorListReverseIter = CV50::TQnListPosition<T, std::reverse_iterator<T*>>;

template <class T>
class TQnVectorList : public CV50::TQnList<T> {
public:
    using list_iterator = typename CV50::TQnList<T>::iterator;
    using typename CV50::TQnList<T>::reverse_iterator;

    // The vector list's random-access iterator (from vbegin()): adding n moves it n
    // elements forward, which key-frame lookup by index relies on.
    class iterator : public list_iterator {
    public:
        iterator() = default;
        explicit iterator(TQnVectorListIter<T>* data) : list_iterator(data) {}

        iterator& operator+=(int n)
        {
            if (auto* at = TQnVectorListIter<T>::Of(*this))
                at->Position() += n;
            return *this;
        }
        iterator operator+(int n) const
        {
            iterator moved(*this);
            moved += n;
            return moved;
        }
    };

    list_iterator begin() override { return Wrap(First()); }
    list_iterator begin() const override { return Wrap(First()); }
    list_iterator end() override { return Wrap(Last()); }
    list_iterator end() const override { return Wrap(Last()); }
    reverse_iterator rbegin() override { return WrapReverse(Last()); }
    reverse_iterator rbegin() const override { return WrapReverse(Last()); }
    reverse_iterator rend() override { return WrapReverse(First()); }
    reverse_iterator rend() const override { return WrapReverse(First()); }

    // Positions outside this vector (empty iterators, another list's, or ones left behind
    // by a reallocation) are refused rather than written through.
    bool insert(const list_iterator& position, const T& value) override
    {
        auto index = IndexOf(position, true);
        if (index < 0)
            return false;
        mVector.insert(mVector.begin() + index, value);
        return true;
    }
    bool erase(const list_iterator& position) override
    {
        auto index = IndexOf(position, false);
        if (index < 0)
            return false;
        mVector.erase(mVector.begin() + index);
        return true;
    }

    bool empty() const override { return mVector.empty(); }
    bool push_back(const T& value) override
    {
        mVector.push_back(value);
        return true;
    }
    bool push_front(const T&) override { return false; }
    bool pop_back() override
    {
        if (mVector.empty())
            return false;
        mVector.pop_back();
        return true;
    }
    bool pop_front() override { return false; }
    bool clear() override
    {
        mVector.clear();
        return true;
    }
    bool sort() override { return false; }
    int size() const override { return static_cast<int>(mVector.size()); }
    int GetType() override { return 1; }

    virtual iterator vbegin() { return iterator(new TQnVectorListIter<T>(First())); }

private:
    // The const walks hand out the same iterator type as the mutable ones.
    T* First() const { return const_cast<T*>(mVector.data()); }
    T* Last() const { return First() + mVector.size(); }
    static list_iterator Wrap(T* at) { return list_iterator(new TQnVectorListIter<T>(at)); }
    static reverse_iterator WrapReverse(T* at)
    {
        return reverse_iterator(new TQnVectorListReverseIter<T>(std::reverse_iterator<T*>(at)));
    }

    // Index of the position in this vector, or -1 when it is not one of its elements
    // (or, with allowEnd, its end). std::less gives a total order over unrelated pointers.
    std::ptrdiff_t IndexOf(const list_iterator& position, bool allowEnd) const
    {
        auto* at = TQnVectorListIter<T>::Of(position);
        if (!at)
            return -1;
        T* p = at->Position();
        std::less<const T*> before;
        if (before(p, First()) || before(Last(), p) || (!allowEnd && p == Last()))
            return -1;
        return p - First();
    }

    std::vector<T> mVector;
};
