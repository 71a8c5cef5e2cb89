#pragma once

// Keys sent to the program as the window system sends them, where the toolkit's accessibility
// bridge listens (Qt 6.4, its application adaptor on the accessibility bus).
//
// The bridge takes each such key in an application event filter: it copies the key, asks the bus
// whether a screen reader takes it, and on the answer posts the copy to the widget the key was for.
// When that widget is gone by the answer (an editor or a dialog the key before closed), the copy is
// neither posted nor freed. In the sanitizer build, while one of these lives, the key events that
// were allocated while the application's event filters took a key and are still allocated once the
// key is through them (the bridge's copies, waiting for the answer) are told to the leak checker as
// not leaked. Every other allocation is checked as before, the program's handling of the key
// included, whether a filter of its own in front of the bridge's does it or the widget does when
// the copy arrives. Elsewhere, and where the bridge is not active, it does nothing. Each key that
// the tests on the bus send goes with one (support/keytarget.h).
// Can go when a key sent to a widget that closes before the bus's answer leaves no leak in the
// bus tests of the sanitizer build with this doing nothing.
class BridgeKeyCopies
{
public:
    BridgeKeyCopies();
    ~BridgeKeyCopies();
    BridgeKeyCopies(const BridgeKeyCopies &) = delete;
    BridgeKeyCopies &operator=(const BridgeKeyCopies &) = delete;

private:
    [[maybe_unused]] bool m_active = false; // both used in the sanitizer build only
    [[maybe_unused]] bool m_resumes = false;
};
