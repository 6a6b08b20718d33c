#pragma once
// Playing a slot's effect and following it on the progress bar.
#include <cstdint>
#include <string>

// How a slot's effect is played.
enum class PlayAs {
    effect,  // on the main output (and the monitor), cutting off what the settings say
    layer,   // the same, over the slot's own copies that sound
    cue,     // on the monitor alone: what the audience does not hear
};

// Plays the effect stored for slot 1 to 142 on the chosen device (board/live_settings.h) at the
// engine's volume, with the slot's own choices (loop, gain) and its level; a slot without a record
// plays nothing. A file that is missing or cannot be decoded plays nothing: it is named in a notice
// (board/notice.h), once for as long as it is the one clicked again, and its button is marked until
// the file changes. Starts the progress timer (not for a cue). Gives the stream, 0 when none plays.
uint32_t play_slot_as(int slot, PlayAs how);

// A press of the slot's trigger, as a click gives it: the board's command path plays the slot as its
// press mode says (board/command_path.h).
void play_slot(int slot);

// Has every effect of the board opened ahead in the background (after start, after a restore), so
// that the first click on one whose decoder is slow to open (M4A, FLAC, OGG...) starts at once.
void prepare_board_effects();

// "无法播放此音效文件：" and the file's name.
std::string unplayable_text(const std::string& name);
// Tells the user, in the skinned message box, that nothing plays the file `name`: for an edit the
// user is making, who waits for its answer.
void show_unplayable(const std::string& name);

// One tick of the progress timer: the bar follows the stream and shows the time left while it
// sounds; the timer stops at its end.
void on_progress_tick();
