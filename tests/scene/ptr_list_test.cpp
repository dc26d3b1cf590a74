// PtrList: positions, insertion order, and the tail-first destruction order.
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "scene/ptr_list.h"

namespace orvane {
namespace {

// Appends its id to a shared log when destroyed.
struct Recorder {
    // Holds the log by pointer so that every Recorder in a test writes into one string. Each test
    // declares the log before the list, so the log outlives the elements the list destroys.
    Recorder(std::string* log, char id) : log(log), id(id) {}
    // Each destruction appends one character, so the log reads as the destruction order;
    // tail-first destruction of A, B and C gives "CBA".
    ~Recorder() { log->push_back(id); }
    std::string* log;
    char id;
};

// Concatenates the ids in range-for order, so the result shows iteration order; an empty list
// yields the empty string.
std::string idsInOrder(const PtrList<Recorder>& list) {
    std::string ids;
    for (const Recorder& r : list) ids.push_back(r.id);
    return ids;
}

// Appends one Recorder per character, left to right, and hands each one to the list to own; their
// destructions are logged later.
void appendIds(PtrList<Recorder>& list, std::string* log, const std::string& ids) {
    for (char id : ids) list.append(std::make_unique<Recorder>(log, id));
}

TEST(PtrList, EmptyListNamesNoPosition) {
    PtrList<Recorder> list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    // INT_MIN and INT_MAX check that get() turns down even extreme indices on an empty list and
    // returns nullptr.
    for (int index : {0, 1, -1, INT_MIN, INT_MAX}) EXPECT_EQ(list.get(index), nullptr) << index;
    EXPECT_EQ(idsInOrder(list), "");
}

TEST(PtrList, PositionsOutsideTheListNameNothing) {
    std::string log;
    PtrList<Recorder> list;
    appendIds(list, &log, "ABC");
    EXPECT_EQ(list.count(), 3);
    // Index 3 is one past the last of the three elements; negative and extreme indices must give
    // nullptr as well.
    for (int index : {3, 4, -1, INT_MIN, INT_MAX}) EXPECT_EQ(list.get(index), nullptr) << index;
}

TEST(PtrList, KeepsInsertionOrder) {
    std::string log;
    PtrList<Recorder> list;
    Recorder* a = list.append(std::make_unique<Recorder>(&log, 'A'));
    Recorder* b = list.append(std::make_unique<Recorder>(&log, 'B'));
    Recorder* c = list.append(std::make_unique<Recorder>(&log, 'C'));
    EXPECT_EQ(list.get(0), a);
    EXPECT_EQ(list.get(1), b);
    EXPECT_EQ(list.get(2), c);
    EXPECT_EQ(list.head(), a);
    EXPECT_EQ(list.tail(), c);
    EXPECT_EQ(idsInOrder(list), "ABC");
    EXPECT_EQ(log, "") << "appending destroys nothing";
}

TEST(PtrList, ClearAndDeleteDestroysFromTailToHead) {
    std::string log;
    PtrList<Recorder> list;
    appendIds(list, &log, "ABC");
    // Destroys the elements while the list itself is still alive, so the log must read "CBA"
    // before the list leaves scope.
    list.clearAndDelete();
    EXPECT_EQ(log, "CBA");
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);

    // The emptied list is usable again and owns its new elements.
    appendIds(list, &log, "D");
    EXPECT_EQ(idsInOrder(list), "D");
    list.clearAndDelete();
    // Only D is added, because A, B and C were destroyed once and are not destroyed again.
    EXPECT_EQ(log, "CBAD");
}

TEST(PtrList, DestructionDestroysFromTailToHead) {
    std::string log;
    {
        PtrList<Recorder> list;
        appendIds(list, &log, "ABC");
    }
    // The list's destructor ran at the closing brace; the log is declared in the outer scope, so
    // it survives to be checked.
    EXPECT_EQ(log, "CBA");
}

TEST(PtrList, AppendAllMovesElementsAfterTheTailInOrder) {
    std::string log;
    PtrList<Recorder> first, second;
    appendIds(first, &log, "AB");
    appendIds(second, &log, "CD");
    // The two source elements are relinked after B with no copy or destruction.
    first.appendAll(std::move(second));
    EXPECT_EQ(idsInOrder(first), "ABCD");
    EXPECT_EQ(second.count(), 0);  // appendAll leaves the source empty
    EXPECT_EQ(log, "") << "moving elements destroys none of them";
    first.clearAndDelete();
    // Tail-first destruction over the joined list shows that C and D now belong to first.
    EXPECT_EQ(log, "DCBA");
}

TEST(PtrList, MoveAssignmentDestroysTheOldElementsFromTheTail) {
    std::string log;
    PtrList<Recorder> target, source;
    appendIds(target, &log, "AB");
    appendIds(source, &log, "XY");
    // The target destroys its own A and B tail-first before taking X and Y; the source's elements
    // are not destroyed, so the log holds only "BA".
    target = std::move(source);
    EXPECT_EQ(log, "BA");
    EXPECT_EQ(idsInOrder(target), "XY");
}

}  // namespace
}  // namespace orvane
