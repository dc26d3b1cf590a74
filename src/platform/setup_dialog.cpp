// The setup dialog in GTK 3: an undecorated, centred window with a thin frame, laid out like
// the original 128 x 70 dialog-unit box: the title label on top, the "Resolution" group on the
// left, "Run", "Exit" and "Fullscreen" on the right.
#include "platform/setup_dialog.h"

#include <gtk/gtk.h>

namespace orvane::platform {
namespace {

struct DialogState {
    GtkWidget* window = nullptr;
    GtkWidget* radios[3] = {};
    GtkWidget* fullscreen = nullptr;
    SetupOutcome outcome;
};

constexpr int RESOLUTIONS[3][2] = {{640, 480}, {800, 600}, {1024, 768}};

void finish(DialogState& state, bool run) {
    if (run) {
        SetupChoice choice;
        // The first checked radio button gives the size; with none checked it stays 640 x 480.
        for (int i = 0; i < 3; ++i)
            if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(state.radios[i]))) {
                choice.width = RESOLUTIONS[i][0];
                choice.height = RESOLUTIONS[i][1];
                break;
            }
        choice.fullscreen = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(state.fullscreen));
        state.outcome.choice = choice;
    }
    gtk_main_quit();
}

void onRun(GtkButton*, gpointer data) { finish(*static_cast<DialogState*>(data), true); }
void onExit(GtkButton*, gpointer data) { finish(*static_cast<DialogState*>(data), false); }

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    finish(*static_cast<DialogState*>(data), false);
    return TRUE;  // the window is destroyed by runSetupDialog
}

// Enter runs from whichever control has the focus (Run is the default button); Escape is
// swallowed so that it does not close or change anything.
gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: finish(*static_cast<DialogState*>(data), true); return TRUE;
    case GDK_KEY_Escape: return TRUE;
    default: return FALSE;
    }
}

GtkWidget* button(const char* label, GCallback callback, DialogState& state) {
    GtkWidget* b = gtk_button_new_with_label(label);
    g_signal_connect(b, "clicked", callback, &state);
    return b;
}

void build(DialogState& state) {
    GtkWidget* window = state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Orvane demo");
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), &state);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), &state);

    GtkWidget* border = gtk_frame_new(nullptr);  // the thin border of a captionless box
    gtk_frame_set_shadow_type(GTK_FRAME(border), GTK_SHADOW_OUT);
    gtk_container_add(GTK_CONTAINER(window), border);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(column), 8);
    gtk_container_add(GTK_CONTAINER(border), column);

    GtkWidget* titleFrame = gtk_frame_new(nullptr);  // the sunken, centred title label
    gtk_frame_set_shadow_type(GTK_FRAME(titleFrame), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(titleFrame), gtk_label_new("Orvane demo"));
    gtk_box_pack_start(GTK_BOX(column), titleFrame, FALSE, FALSE, 0);

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_pack_start(GTK_BOX(column), row, FALSE, FALSE, 0);

    GtkWidget* group = gtk_frame_new("Resolution");
    GtkWidget* radios = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_container_set_border_width(GTK_CONTAINER(radios), 4);
    gtk_container_add(GTK_CONTAINER(group), radios);
    const char* labels[3] = {"640 x 480", "800 x 600", "1024 x 768"};
    for (int i = 0; i < 3; ++i) {
        state.radios[i] =
            i == 0 ? gtk_radio_button_new_with_label(nullptr, labels[i])
                   : gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(state.radios[0]), labels[i]);
        gtk_box_pack_start(GTK_BOX(radios), state.radios[i], FALSE, FALSE, 0);
    }
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(state.radios[0]), TRUE);
    gtk_box_pack_start(GTK_BOX(row), group, FALSE, FALSE, 0);

    GtkWidget* actions = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    GtkWidget* run = button("Run", G_CALLBACK(onRun), state);
    gtk_widget_set_can_default(run, TRUE);
    gtk_box_pack_start(GTK_BOX(actions), run, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(actions), button("Exit", G_CALLBACK(onExit), state), FALSE, FALSE, 0);
    state.fullscreen = gtk_check_button_new_with_label("Fullscreen");
    gtk_box_pack_start(GTK_BOX(actions), state.fullscreen, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), actions, FALSE, FALSE, 0);

    gtk_widget_show_all(window);
    gtk_widget_grab_default(run);
    gtk_widget_grab_focus(state.radios[0]);  // the focus starts on the checked resolution
}

}  // namespace

SetupOutcome runSetupDialog() {
    DialogState state;
    if (!gtk_init_check(nullptr, nullptr)) return state.outcome;
    state.outcome.shown = true;
    build(state);
    gtk_window_present(GTK_WINDOW(state.window));
    gtk_main();
    gtk_widget_destroy(state.window);
    while (gtk_events_pending()) gtk_main_iteration();  // let the dialog vanish before the demo window
    return state.outcome;
}

}  // namespace orvane::platform
