// The setup dialog on Windows: dialog resource 120 (orvane.rc.in) run modally. Enter sends the
// default button's command (Run); Escape's cancel command and everything else is left to the
// system, so Escape changes nothing; closing the dialog is Exit.
#include "platform/setup_dialog.h"

#include <windows.h>

#include "platform/win32/setup_dialog_ids.h"

namespace orvane::platform {
namespace {

struct Radio {
    int id;
    int width, height;
};
constexpr Radio RESOLUTIONS[] = {
    {ORVANE_RADIO_640, 640, 480}, {ORVANE_RADIO_800, 800, 600}, {ORVANE_RADIO_1024, 1024, 768}};

bool checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Set at WM_INITDIALOG; a few messages (the font) arrive before it.
    auto* outcome = reinterpret_cast<SetupOutcome*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SendDlgItemMessageA(dialog, ORVANE_RADIO_640, BM_SETCHECK, BST_CHECKED, 0);
        return TRUE;  // the system places the focus
    case WM_COMMAND:
        if (LOWORD(wParam) == ORVANE_BUTTON_RUN && outcome != nullptr) {
            // The first checked radio button gives the size; with none checked it stays 640 x 480.
            SetupChoice choice;
            for (const Radio& r : RESOLUTIONS)
                if (checked(dialog, r.id)) {
                    choice.width = r.width;
                    choice.height = r.height;
                    break;
                }
            choice.fullscreen = checked(dialog, ORVANE_CHECK_FULLSCREEN);
            outcome->choice = choice;
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == ORVANE_BUTTON_EXIT) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

SetupOutcome runSetupDialog() {
    SetupOutcome outcome;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ORVANE_DIALOG_SETUP), nullptr,
                                           dialogProcedure, reinterpret_cast<LPARAM>(&outcome));
    outcome.shown = result != -1;  // -1: the dialog could not be made
    if (result != 1) outcome.choice.reset();
    return outcome;
}

}  // namespace orvane::platform
