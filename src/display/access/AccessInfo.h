#pragma once
// What a screen reader should hear about a node beyond its focus name: a value in words (the
// joystick's direction). A screen attaches it to the node, and it lives as long as the node.

#include <QObject>
#include <QString>
#include <functional>

class Node;

class AccessInfo final : public QObject {
    Q_OBJECT
public:
    using Text = std::function<QString()>;

    // The info of that node, made on first use.
    static AccessInfo* on(Node* node);
    // The info of that node, or nullptr.
    static AccessInfo* of(const Node* node);
    // The node's value in words, or an empty text.
    static QString valueOf(const Node* node);

    void setValue(Text value) { value_ = std::move(value); }

private:
    explicit AccessInfo(Node* node);

    Text value_;
};
