#pragma once
// What the phone remembers about the robots of a classroom, in the preference store
// "BrivelToolRobots": the module each model was last linked to, whether that link was lost (the
// robot drove out of range or was switched off) rather than ended by the user, and the
// nicknames children gave to modules. Modules are keyed by the hex digits of their identifier
// only, so whatever a module reports can never shape a key into something else.
//
//   key                      type     meaning
//   last/<model>/identifier  text     the module last linked for the model; empty: none
//   last/<model>/name        text     the name it advertised then
//   last/<model>/lost        boolean  its link ended without the user asking
//   nickname/<HEX>           text     the module's nickname; empty: none

#include <QString>

#include "link/ble/BleCentral.h"

class RobotMemory {
public:
    static inline const QString STORE = QStringLiteral("BrivelToolRobots");
    // A nickname keeps at most this many characters: it has to fit a title bar.
    static constexpr int kNicknameMax = 16;

    // The upper-case hex digits of an identifier (an address or a platform UUID).
    static QString keyOf(const QString& identifier);

    static BleDevice lastModule(const QString& model);
    // The last module of the model when its link was lost: the one to offer back. Invalid when
    // there is none, or the user ended that link.
    static BleDevice reconnectOffer(const QString& model);
    // The link controller tells of links.
    static void linked(const QString& model, const BleDevice& device);
    static void linkEnded(const QString& model, const BleDevice& device, bool lost);
    // Forgets the model's last module.
    static void forget(const QString& model);

    static QString nickname(const QString& identifier);
    // Trimmed and cut to kNicknameMax; an empty one takes the nickname away.
    static void setNickname(const QString& identifier, const QString& nickname);
    static QString cleanNickname(const QString& nickname);
};
