/*
 * Shows one of its child nodes at a time and steps through them on the shared frame clock. play()
 * notes the time and frame it starts from, and each tick derives the frame from the time elapsed,
 * so a late tick skips frames instead of slowing the clip.
 */
#include "display/stage/MovieClip.h"

MovieClip::MovieClip(double fps, Node* parent) : Node(parent), fps_(fps) {}

MovieClip::~MovieClip() { stop(); }

void MovieClip::addFrame(Node* frame, const QString& label) {
    if (!label.isEmpty()) labels_.insert(label, int(frames_.size()));
    frames_ << frame;
    addChild(frame);
    frame->setVisible(frames_.size() - 1 == current_);
}

void MovieClip::show(int frame) {
    if (frames_.isEmpty()) return;
    frame = std::clamp(frame, 0, int(frames_.size()) - 1);
    if (frame == current_ && frames_[frame]->isVisible()) return;
    frames_[current_]->setVisible(false);
    current_ = frame;
    frames_[current_]->setVisible(true);
}

void MovieClip::gotoAndStop(int frame) {
    stop();
    show(frame);
}

// An unknown label changes nothing: a playing clip goes on playing.
void MovieClip::gotoAndStop(const QString& label) {
    const int f = frameOfLabel(label);
    if (f >= 0) gotoAndStop(f);
}

void MovieClip::play() {
    if (isPlaying() || frames_.size() < 2) return;
    playStart_ = FrameClock::shared().now();
    playFrom_ = current_;
    tick_ = FrameClock::shared().onFrame([this] {
        const qint64 elapsed = FrameClock::shared().now() - playStart_;
        // At 30 fps, 500 ms gives step 15; in a clip of 10 frames started at frame 2, (2 + 15) %
        // 10 shows frame 7.
        const int step = int(elapsed * fps_ / 1000.0);
        show((playFrom_ + step) % int(frames_.size()));
    }, this);
}

void MovieClip::stop() {
    if (tick_) FrameClock::shared().cancel(tick_);
    tick_ = 0;
}
