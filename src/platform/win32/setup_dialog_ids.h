// The setup dialog's resource and control numbers, shared by the resource script (orvane.rc.in)
// and the dialog procedure. Plain #defines: the resource compiler reads this file too.
#pragma once

#define ORVANE_DIALOG_SETUP 120
#define ORVANE_CHECK_FULLSCREEN 1000
#define ORVANE_BUTTON_RUN 1001
#define ORVANE_RADIO_640 1002
#define ORVANE_BUTTON_EXIT 1003
#define ORVANE_RADIO_800 1004
#define ORVANE_RADIO_1024 1005
