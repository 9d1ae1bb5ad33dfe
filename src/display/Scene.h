#pragma once
// The base of the five full-screen scenes. A scene builds its whole content in init() and keeps
// no state across visits. Scenes that show a connect button declare the property `haveConnect`;
// its presence (not its value) makes Root pass connection events on to them.

#include "display/stage/Node.h"

class Scene : public Node {
    Q_OBJECT
public:
    explicit Scene(Node* parent = nullptr) : Node(parent) {}

    virtual void init(qreal width, qreal height) {
        _width = width;
        _height = height;
    }
    virtual void resizeTo(qreal width, qreal height) {
        _width = width;
        _height = height;
    }

    qreal sceneWidth() const { return _width; }
    qreal sceneHeight() const { return _height; }
    // Whether the scene declares `haveConnect`.
    bool declaresHaveConnect() const;

protected:
    // The app's common backdrop, stretched to cover the scene, at the bottom of the scene.
    void makeBackground(const QString& symbol = QStringLiteral("Background"));

    qreal _width = 0;
    qreal _height = 0;
    Node* _background = nullptr;
};
