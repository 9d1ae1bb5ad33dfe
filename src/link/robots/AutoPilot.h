#pragma once
// The driving of the modes a robot runs by itself. Avoid (and explore) cruises and turns away,
// towards the freer side, from whatever comes close; tracking follows the dark line with three
// line sensors and looks for it on the side it was last seen when it loses it; follow keeps a
// hand's distance from what is ahead and stands still when nothing is in range.
//
// It steers once a frame through the robot's wheels. Wheels that are not the ones it set last
// mean a drive command came in: the user has taken over, and the mode ends as on the robots.

#include <QString>

#include "link/robots/RobotState.h"

class AutoPilot {
public:
    static constexpr int cruiseSpeed = 150;
    static constexpr int trackSpeed = 110;
    static constexpr int turnSpeed = 110;
    static constexpr int searchSpeed = 70;
    // Avoid turns away once something is this close (cm) and drives on once this much is free.
    static constexpr double avoidCm = 20;
    static constexpr double clearCm = 35;
    // Follow backs off nearer than near, stands between near and far, comes closer up to range.
    static constexpr double followNearCm = 12;
    static constexpr double followFarCm = 22;
    static constexpr double followRangeCm = 80;

    // Whether the robot drives by itself in `mode` ("avoid", "tracking", "follow", ...).
    static bool drives(const QString& mode);

    // Steers `robot` for the frame at `nowMs`.
    void steer(RobotState& robot, qint64 nowMs);
    bool engaged() const { return engaged_; }

private:
    void letGo();
    // The free way ahead, looking a little to both sides too: the body is wider than a ray.
    static double freeAhead(const World& world);
    void avoid(const World& world, int& left, int& right);
    void track(const World& world, int& left, int& right);
    static void follow(const World& world, int& left, int& right);

    bool engaged_ = false;
    int left_ = 0, right_ = 0;
    int turning_ = 0;   // avoid: +1 turning left, -1 right, 0 cruising
    int lineSide_ = 1;  // tracking: +1 the line was last seen on the left, -1 on the right
};
