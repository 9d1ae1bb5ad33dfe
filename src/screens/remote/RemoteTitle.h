#pragma once
// The title picture of a remote screen: the model's small robot icon standing on a blue plate
// with the model's name (names are not translated).

#include "display/stage/Node.h"

class TextField;

class RemoteTitle final : public Node {
    Q_OBJECT
public:
    explicit RemoteTitle(const QString& model, Node* parent = nullptr);

    TextField* nameField() const { return name_; }

private:
    TextField* name_ = nullptr;
};
