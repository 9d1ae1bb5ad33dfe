/*
 * Pins down the order and reach of event delivery, first on a plain dispatcher and then along a
 * tree of nodes. Listeners append to a list or raise a counter, and the result is compared right
 * after the dispatch, which returns only once they have run. Changes made to the listeners during
 * a delivery, and events rising from child to parent, are the delicate cases.
 */
#include <gtest/gtest.h>

#include "base/EventDispatcher.h"
#include "display/stage/Node.h"

TEST(EventDispatcherTest, DeliversInRegistrationOrderAndSynchronously) {
    EventDispatcher d;
    QStringList order;
    d.addEventListener("go", [&](Event&) { order << "a"; });
    d.addEventListener("other", [&](Event&) { order << "x"; });
    d.addEventListener("go", [&](Event& e) { order << "b:" + e.data.toString(); });
    d.dispatchEventWith("go", "1");
    order << "after";
    EXPECT_EQ(order, QStringList({"a", "b:1", "after"}));
}

TEST(EventDispatcherTest, ListenersRemovedDuringDeliveryAreNotCalledAndAddedOnesWait) {
    EventDispatcher d;
    QStringList order;
    // Captured by reference because the first listener has to exist before the second one's id is
    // known.
    EventDispatcher::ListenerId second = 0;
    d.addEventListener("go", [&](Event&) {
        order << "first";
        d.removeEventListener(second);
        d.addEventListener("go", [&](Event&) { order << "late"; });
    });
    second = d.addEventListener("go", [&](Event&) { order << "second"; });
    d.dispatchEventWith("go");
    EXPECT_EQ(order, QStringList({"first"}));
    // The first listener runs again, so it removes an id that is already gone, which must do no
    // harm, and adds another "late". That new one waits too, hence a single "late" in the result.
    d.dispatchEventWith("go");
    EXPECT_EQ(order, QStringList({"first", "first", "late"}));
}

TEST(EventDispatcherTest, RemovingAllOfATypeLeavesOthers) {
    EventDispatcher d;
    int a = 0, b = 0;
    d.addEventListener("a", [&](Event&) { ++a; });
    d.addEventListener("b", [&](Event&) { ++b; });
    d.removeEventListeners("a");
    d.dispatchEventWith("a");
    d.dispatchEventWith("b");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(d.hasEventListener("a"));
}

TEST(NodeEventTest, BubblingEventsRiseThroughParentsAndCanBeStopped) {
    Node top;
    auto* middle = new Node(&top);
    auto* leaf = new Node(middle);
    QStringList seen;
    top.addEventListener("ping", [&](Event& e) { seen << "top:" + e.target->objectName(); });
    middle->addEventListener("ping", [&](Event&) { seen << "middle"; });
    leaf->setObjectName("leaf");
    // The flag makes the event rise. The target stays the leaf all the way up, so the top still
    // sees where it began.
    leaf->dispatchEventWith("ping", true);
    EXPECT_EQ(seen, QStringList({"middle", "top:leaf"}));

    seen.clear();
    leaf->dispatchEventWith("ping", false);
    EXPECT_TRUE(seen.isEmpty());

    // Stopping acts on the way up, not on the node itself: the earlier listener on the middle node
    // still records, but the top is no longer reached.
    middle->addEventListener("ping", [&](Event& e) { e.stopPropagation(); });
    leaf->dispatchEventWith("ping", true);
    EXPECT_EQ(seen, QStringList({"middle"}));
}
