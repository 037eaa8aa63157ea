#pragma once
// Asking the application to quit; the frame loop checks the flag.
namespace vr {

class Application {
public:
    static void Quit() { QuitFlag() = true; }
    static bool QuitRequested() { return QuitFlag(); }
    static void ResetQuit() { QuitFlag() = false; }

private:
    static bool& QuitFlag() {
        static bool flag = false;
        return flag;
    }
};

}  // namespace vr
