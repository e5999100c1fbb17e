// The list templates: behaviour shared by both kinds (typed tests), the linked list's
// erase-while-walking and sort, the vector list's refusals and random access.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/qn_link_list.h"
#include "core/qn_vector_list.h"

using CV50::TQnLinkList;
using CV50::TQnList;

namespace {

// Runs one set of tests over both list kinds through their common base, then tests apart what only
// one kind supports. Each typed test gets a kind as its parameter, builds a list through the
// fixture, changes it, and copies it into a std::vector so that contents and order are compared in
// one step. The other kind serves as a foreign source or a foreign position. Operations report
// refusal by returning false, and the tests then check that the elements are unchanged.
template <class T>
std::vector<T> listForward(const TQnList<T>& list)
{
    std::vector<T> out;
    for (auto it = list.begin(), last = list.end(); it != last; ++it)
        out.push_back(*it);
    return out;
}

// Reverse iterators also advance with ++, which takes them toward the front.
template <class T>
std::vector<T> listBackward(const TQnList<T>& list)
{
    std::vector<T> out;
    for (auto it = list.rbegin(), last = list.rend(); it != last; ++it)
        out.push_back(*it);
    return out;
}

// Each list kind paired with the other kind, for the cross-kind cases.
template <template <class> class L, template <class> class O, int Type>
struct ListKind {
    // Being templates themselves, these aliases let a test choose the element type: int in the
    // fixture, std::shared_ptr<int> in the ownership test.
    template <class T>
    using List = L<T>;
    template <class T>
    using Other = O<T>;
    // The value GetType must return for this kind: 0 for the linked list, 1 for the vector list.
    static constexpr int kType = Type;
};
using LinkKind = ListKind<TQnLinkList, TQnVectorList, 0>;
using VectorKind = ListKind<TQnVectorList, TQnLinkList, 1>;

template <class Kind>
class QnListTest : public ::testing::Test {
protected:
    using IntList = typename Kind::template List<int>;
    using OtherIntList = typename Kind::template Other<int>;

    static IntList Make(std::initializer_list<int> values)
    {
        IntList list;
        for (int v : values)
            list.push_back(v);
        return list;
    }
};
// A test of this suite must also be named in the registration further down, or GoogleTest reports
// it as forgotten.
TYPED_TEST_SUITE_P(QnListTest);

TYPED_TEST_P(QnListTest, EmptyListHasNoElements)
{
    typename TestFixture::IntList list;
    EXPECT_TRUE(list.begin() == list.end());
    EXPECT_TRUE(list.rbegin() == list.rend());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.GetType(), TypeParam::kType);
}

TYPED_TEST_P(QnListTest, WalksBothWaysAndReachesEnds)
{
    auto list = TestFixture::Make({1, 2, 3});
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(listBackward<int>(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.front(), 1);
    EXPECT_EQ(list.back(), 3);
    EXPECT_EQ(list.size(), 3);
    EXPECT_FALSE(list.empty());

    // Walking back from end() visits the same elements; elements are writable in place.
    auto it = list.end();
    EXPECT_EQ(*--it, 3);
    *it = 30;
    EXPECT_EQ(list.back(), 30);
}

TYPED_TEST_P(QnListTest, InsertEraseAndPop)
{
    auto list = TestFixture::Make({1, 3});
    auto second = ++list.begin();
    EXPECT_TRUE(list.insert(second, 2)); // before the position
    // Positions are fetched anew after each change, since an insert or erase may invalidate older
    // ones in a vector.
    EXPECT_TRUE(list.insert(list.end(), 4)); // at end() it appends
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2, 3, 4}));

    auto third = list.begin();
    // Two steps from the first element, so the erase below removes the 3.
    ++++third;
    EXPECT_TRUE(list.erase(third));
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2, 4}));

    EXPECT_TRUE(list.pop_back());
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.clear());
    EXPECT_TRUE(list.empty());
}

// A copied iterator must hold a position of its own; if copies shared one, moving either would
// move both.
TYPED_TEST_P(QnListTest, IteratorCopiesOwnTheirPositions)
{
    auto list = TestFixture::Make({1, 2, 3});
    auto it = list.begin();
    auto copy = it;
    ++copy;
    EXPECT_EQ(*it, 1);
    EXPECT_EQ(*copy, 2);

    // Post-increment hands back the old position as a separate iterator.
    auto old = it++;
    EXPECT_EQ(*old, 1);
    EXPECT_EQ(*it, 2);
    ++old;
    EXPECT_EQ(*it, 2);

    // Assigning an empty iterator empties the target; empty handles copy and compare safely.
    typename TQnList<int>::iterator empty;
    it = empty;
    EXPECT_EQ(it.Data(), nullptr);
    auto emptyCopy = it;
    EXPECT_TRUE(emptyCopy == empty);
    EXPECT_FALSE(emptyCopy == list.begin());
    // Here the handle is empty, and on the next line it holds a position, so both states go
    // through self-assignment. Code that dropped the old position before copying would lose it.
    it = it; // self-assignment keeps the handle usable
    copy = copy;
    EXPECT_EQ(*copy, 2);
}

TYPED_TEST_P(QnListTest, PushBackListAppendsInOrder)
{
    auto list = TestFixture::Make({1, 2});
    typename TestFixture::OtherIntList other;
    // Appending an empty list counts as success and changes nothing.
    EXPECT_TRUE(list.push_back_list(other));
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2}));

    other.push_back(3);
    other.push_back(4);
    EXPECT_TRUE(list.push_back_list(other));
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(other.push_back_list(list));
    EXPECT_EQ(listForward<int>(other), (std::vector<int>{3, 4, 1, 2, 3, 4}));

    // Appending a list to itself doubles it once instead of chasing its own tail.
    EXPECT_TRUE(list.push_back_list(list));
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
}

TYPED_TEST_P(QnListTest, RefusesPositionsItCannotUse)
{
    auto list = TestFixture::Make({1, 2});
    typename TestFixture::OtherIntList other;
    other.push_back(9);

    typename TQnList<int>::iterator empty;
    EXPECT_FALSE(list.insert(empty, 5));
    EXPECT_FALSE(list.erase(empty));
    // The position belongs to a list of the other kind, so it must be recognised as foreign
    // through the common iterator type.
    EXPECT_FALSE(list.insert(other.begin(), 5));
    EXPECT_FALSE(list.erase(other.begin()));
    // end() is a valid place to insert but has no element to erase.
    EXPECT_FALSE(list.erase(list.end()));
    EXPECT_FALSE(list.begin() == other.begin());
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 2}));

    EXPECT_TRUE(list.clear());
    EXPECT_FALSE(list.pop_back());
    EXPECT_TRUE(list.empty());
}

TYPED_TEST_P(QnListTest, ReleasesTheElementsItOwns)
{
    auto item = std::make_shared<int>(7);
    {
        typename TypeParam::template List<std::shared_ptr<int>> list;
        for (int i = 0; i < 4; ++i)
            list.push_back(item);
        // One reference is held by item itself and four by the list. The erase and the pop each
        // drop one, leaving 3, and clear must release the rest at once.
        EXPECT_EQ(item.use_count(), 5);
        EXPECT_TRUE(list.erase(list.begin()));
        EXPECT_TRUE(list.pop_back());
        EXPECT_EQ(item.use_count(), 3);
        EXPECT_TRUE(list.clear());
        EXPECT_EQ(item.use_count(), 1);
        // Leaves one element behind, so that the count after the scope shows whether the
        // destructor releases it.
        list.push_back(item);
    }
    EXPECT_EQ(item.use_count(), 1);
}

// The names here must match the tests above; the instantiation below then runs each of them once
// per kind.
REGISTER_TYPED_TEST_SUITE_P(QnListTest, EmptyListHasNoElements, WalksBothWaysAndReachesEnds,
                            InsertEraseAndPop, IteratorCopiesOwnTheirPositions,
                            PushBackListAppendsInOrder, RefusesPositionsItCannotUse,
                            ReleasesTheElementsItOwns);
using QnListKinds = ::testing::Types<LinkKind, VectorKind>;
INSTANTIATE_TYPED_TEST_SUITE_P(Lists, QnListTest, QnListKinds);

TEST(QnLinkList, EraseThroughPostIncrementedCopyVisitsEveryElementOnce)
{
    TQnLinkList<int> list;
    for (int i = 1; i <= 7; ++i)
        list.push_back(i);

    std::vector<int> visited;
    for (auto it = list.begin(); it != list.end();) {
        // The walk moves on before the erase, so only the copy refers to the element that goes
        // away. Erasing 7 happens when the walk already stands at end(), which must stay valid for
        // the loop condition.
        auto current = it++;
        visited.push_back(*current);
        if (*current % 2 == 0 || *current == 7) { // includes the last element
            EXPECT_TRUE(list.erase(current));
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1, 3, 5}));
}

TEST(QnLinkList, FrontOperationsAndStableSort)
{
    struct Item {
        int key;
        char tag;
        bool operator<(const Item& o) const { return key < o.key; }
    };
    TQnLinkList<Item> list;
    for (Item item : {Item{2, 'a'}, Item{1, 'b'}, Item{2, 'c'}, Item{1, 'd'}})
        list.push_back(item);
    // The order is now e0 a2 b1 c2 d1. Sorting by key alone gives e, then b and d, then a and c.
    EXPECT_TRUE(list.push_front({0, 'e'}));
    EXPECT_TRUE(list.sort());

    std::string order;
    for (const Item& item : listForward<Item>(list))
        order += item.tag;
    EXPECT_EQ(order, "ebdac"); // equal keys keep their order

    EXPECT_TRUE(list.pop_front());
    EXPECT_EQ(list.front().tag, 'b');
    EXPECT_TRUE(list.clear());
    EXPECT_FALSE(list.pop_front());
}

// The values start out unsorted, so a sort that returned false but still moved elements would be
// noticed.
TEST(QnVectorList, RefusesFrontOperationsAndSort)
{
    TQnVectorList<int> list;
    for (int v : {3, 1, 2})
        list.push_back(v);
    EXPECT_FALSE(list.push_front(0));
    EXPECT_FALSE(list.pop_front());
    EXPECT_FALSE(list.sort());
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{3, 1, 2}));
}

TEST(QnVectorList, VbeginMovesByWholeElements)
{
    TQnVectorList<std::string> list;
    for (const char* s : {"a", "b", "c", "d"})
        list.push_back(s);

    auto it = list.vbegin();
    EXPECT_EQ(*(it + 2), "c");
    EXPECT_EQ(*it, "a"); // + leaves the original in place
    it += 3;
    EXPECT_EQ(*it, "d");
    // A random-access iterator compares directly with the list's ordinary end().
    EXPECT_TRUE(it + 1 == list.end());

    // The random-access iterator is a list position: erase and insert accept it.
    EXPECT_TRUE(list.erase(list.vbegin() + 1));
    // The erase left a, c, d, so index 1 is now c and the new element goes in before it.
    EXPECT_TRUE(list.insert(list.vbegin() + 1, "B"));
    EXPECT_EQ(listForward<std::string>(list), (std::vector<std::string>{"a", "B", "c", "d"}));
}

// Both lists have the same type here, so only the vector a position belongs to can tell them
// apart. This holds for end() as well, which would otherwise mean append.
TEST(QnVectorList, RefusesPositionsOfAnotherVector)
{
    TQnVectorList<int> list, other;
    list.push_back(1);
    other.push_back(2);
    EXPECT_FALSE(list.erase(other.begin()));
    EXPECT_FALSE(list.insert(other.end(), 3));
    EXPECT_EQ(listForward<int>(list), (std::vector<int>{1}));
    EXPECT_EQ(listForward<int>(other), (std::vector<int>{2}));
}

} // namespace
