#pragma once
// The scenes of the app by kind, handed to Root: the one place that knows every screen, so the
// root and the screens know nothing of each other.

class Scenes final {
public:
    // Registers "Menu", "FunMenu", "RemoteControl", "DiyControl" and "CodingScreen" with Root.
    static void registerAll();
};
