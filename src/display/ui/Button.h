#pragma once
// A push button with an up and a down look, an optional icon and label. A touch that ends on
// the button sends "triggered" (bubbling). As a toggle it flips `selected` on each trigger,
// shows its selected look and sends "change".

#include "display/stage/Node.h"
#include "display/stage/TextField.h"

class Button : public Node {
    Q_OBJECT
public:
    static inline const QString TRIGGERED = QStringLiteral("triggered");
    static inline const QString CHANGE = QStringLiteral("change");

    // The looks become children of the button; `down` and `selected` may be null.
    explicit Button(Node* up = nullptr, Node* down = nullptr, Node* selected = nullptr, Node* parent = nullptr);

    // An icon or label drawn over the looks.
    void setIcon(Node* icon);
    Node* icon() const { return icon_; }
    void setLabel(TextField* label);
    TextField* label() const { return label_; }
    void setText(const QString& text);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isToggle() const { return toggle_; }
    void setToggle(bool on) { toggle_ = on; }
    bool isSelected() const { return selected_; }
    void setSelected(bool on);  // sends "change" when it changes
    bool isDown() const { return down_; }

    // Sends "triggered" as a finished tap would.
    void trigger();

    // The face and the label's text take the touch; a label's blank box does not, so that
    // captions wider than their neighbours' gap reach over no other button.
    bool hitsLocal(QPointF local) const override;
    QRectF touchBox() const override;

private:
    void onTouch(Event& e);
    void refresh();
    bool inside(QPointF global) const;
    QRectF face() const;

    Node* content_;  // looks, icon and label; it gives way under the finger when there is no down look
    Node* upLook_;
    Node* downLook_;
    Node* selectedLook_;
    Node* icon_ = nullptr;
    TextField* label_ = nullptr;
    bool enabled_ = true;
    bool toggle_ = false;
    bool selected_ = false;
    bool down_ = false;
    qreal sunk_ = 0;  // how far the icon and label are down now
    // How far a down look presses the face down (design units).
    static constexpr qreal kDownSink = 3;
};
