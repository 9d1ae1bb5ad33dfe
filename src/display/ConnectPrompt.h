#pragma once
// The question every sending screen asks while no robot is connected: "Connect your device
// now?" with OK, which opens the connection overlay, and Cancel, which only closes it.

class ConnectPrompt {
public:
    static void show();
};
