#pragma once
// A frame clip: one child node per frame, of which only the current one is shown. Frames are
// addressed by number from 0 or by label; play() runs them in a loop at the clip's frame rate
// on the frame clock.

#include <QMap>

#include "display/stage/Node.h"

class MovieClip : public Node {
    Q_OBJECT
public:
    explicit MovieClip(double fps = 30, Node* parent = nullptr);
    ~MovieClip() override;

    // Appends a frame; the clip takes ownership.
    void addFrame(Node* frame, const QString& label = QString());

    int totalFrames() const { return int(frames_.size()); }
    int currentFrame() const { return current_; }
    QString currentLabel() const { return labels_.key(current_); }
    int frameOfLabel(const QString& label) const { return labels_.value(label, -1); }
    bool isPlaying() const { return tick_ != 0; }

    void gotoAndStop(int frame);
    void gotoAndStop(const QString& label);
    void play();
    void stop();

private:
    void show(int frame);

    double fps_;
    QList<Node*> frames_;
    QMap<QString, int> labels_;
    int current_ = 0;
    qint64 playStart_ = 0;
    int playFrom_ = 0;
    FrameClock::Id tick_ = 0;
};
