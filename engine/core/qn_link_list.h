// TQnLinkList: the doubly linked TQnList (std::list). Insertion invalidates no position;
// erasing invalidates only positions at the erased element.
#pragma once
#include <iterator>
#include <list>

#include "core/qn_list.h"

namespace CV50 {

template <class T>
using TQnLinkListIter = TQnListPosition<T, typename std::list<T>::iterator>;
template <class T>
using TQnLinkListReverseIter =
    TQnListPosition<T, std::reverse_iterator<typename std::list<T>::iterator>>;

template <class T>
class TQnLinkList : public TQnList<T> {
public:
    using typename TQnList<T>::iterator;
    using typename TQnList<T>::reverse_iterator;

    iterator begin() override { return Wrap(mList.begin()); }
    iterator begin() const override { return Wrap(Mutable().begin()); }
    iterator end() override { return Wrap(mList.end()); }
    iterator end() const override { return Wrap(Mutable().end()); }
    reverse_iterator rbegin() override { return WrapReverse(mList.end()); }
    reverse_iterator rbegin() const override { return WrapReverse(Mutable().end()); }
    reverse_iterator rend() override { return WrapReverse(mList.begin()); }
    reverse_iterator rend() const override { return WrapReverse(Mutable().begin()); }

    // An empty iterator or one from a vector list is refused rather than followed.
    bool insert(const iterator& position, const T& value) override
    {
        auto* at = TQnLinkListIter<T>::Of(position);
        if (!at)
            return false;
        mList.insert(at->Position(), value);
        return true;
    }
    bool erase(const iterator& position) override
    {
        auto* at = TQnLinkListIter<T>::Of(position);
        if (!at || at->Position() == mList.end())
            return false;
        mList.erase(at->Position());
        return true;
    }

    bool empty() const override { return mList.empty(); }
    bool push_back(const T& value) override
    {
        mList.push_back(value);
        return true;
    }
    bool push_front(const T& value) override
    {
        mList.push_front(value);
        return true;
    }
    // Popping an empty list answers false instead of corrupting the list.
    bool pop_back() override
    {
        if (mList.empty())
            return false;
        mList.pop_back();
        return true;
    }
    bool pop_front() override
    {
        if (mList.empty())
            return false;
        mList.pop_front();
        return true;
    }
    bool clear() override
    {
        mList.clear();
        return true;
    }
    // Stable, by the element's operator<.
    bool sort() override
    {
        mList.sort();
        return true;
    }
    int size() const override { return static_cast<int>(mList.size()); }
    int GetType() override { return 0; }

    // Calls f on each element in order as a loop over begin() to end() does, without the
    // iterators' allocated positions: for walks that run every frame over every sprite.
    template <class F>
    void ForEach(F&& f)
    {
        for (auto it = mList.begin(), end = mList.end(); it != end; ++it)
            f(*it);
    }

private:
    using StdIt = typename std::list<T>::iterator;

    // The const walks hand out the same iterator type as the mutable ones.
    std::list<T>& Mutable() const { return const_cast<std::list<T>&>(mList); }
    static iterator Wrap(StdIt it) { return iterator(new TQnLinkListIter<T>(it)); }
    static reverse_iterator WrapReverse(StdIt it)
    {
        return reverse_iterator(new TQnLinkListReverseIter<T>(std::reverse_iterator<StdIt>(it)));
    }

    std::list<T> mList;
};

} // namespace CV50
