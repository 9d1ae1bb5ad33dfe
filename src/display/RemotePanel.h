#pragma once
// The frame of the remotes' panels and dialogs (servos, thresholds, lights): a white panel of a
// design size with a blue heading band and its title.

#include <QString>

class Node;
class TextField;

class RemotePanel {
public:
    // Adds the frame and the title to `panel`, below whatever it holds; returns the title field.
    static TextField* frame(Node* panel, qreal designWidth, qreal designHeight, const QString& title);
};
