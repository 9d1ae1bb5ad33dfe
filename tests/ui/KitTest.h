#pragma once
// Controls of the UI kit on a started app: each test adds its control to the stage's app layer
// (above the home screen) and drives it with touches through the app driver.

#include <QVariant>
#include <memory>

#include "display/stage/Node.h"
#include "display/stage/Stage.h"
#include "support/AppTest.h"

// The events of one type that a node or dispatcher sent: how many, and their data.
struct EventRecord {
    QList<QVariant> data;
    int count() const { return int(data.size()); }
    bool allData(const QVariant& v) const {
        return std::all_of(data.begin(), data.end(), [&](const QVariant& d) { return d == v; });
    }
};

class KitTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
    }

    Node* layer() { return app().stage()->appLayer(); }

    template <class T>
    T* add(T* node, qreal x = 0, qreal y = 0) {
        node->setXY(x, y);
        layer()->addChild(node);
        return node;
    }

    template <class Source>
    std::shared_ptr<EventRecord> record(Source& source, const QString& type) {
        auto r = std::make_shared<EventRecord>();
        source.addEventListener(type, [r](Event& e) { r->data << e.data; });
        return r;
    }
};
