#pragma once

#include <memory>

#include "audio/mixer/audio_device.h"
#include "audio/mixer/music_feed.h"
#include "audio/mixer/pcm_sample.h"

namespace sonvra {

// The game thread's way into the mixer: one open device at a time, and integer channel handles
// (index in the low 12 bits, a serial in the high 20) over a table of 4096 slots. Every channel
// function does nothing and answers 0 while no device is open or for a handle that is 0 or no
// longer valid. All of it runs on the game thread.
constexpr int CHANNEL_SLOTS = 4096;

// Opens the device and makes it current (closing one that is still open): 0, or -1 when it does
// not open, in which case it is closed and destroyed again.
int mx_open_device(std::unique_ptr<audiodevice> device);
// Closes and destroys the current device and forgets every handle; 0.
int mx_close_device();

// A mixer sample with the frames copied; none while no device is open or for a bad shape.
pcm_sample* mx_create_sample(int frames, int bits, int channels, int frequency, const void* pcm,
                             int loop_mode);
// Gives up one reference to the sample; 0.
int mx_release_sample(pcm_sample* sample);

// Starts the sample on the channel (stopping what played there and keeping its parameters), or
// on a new channel when handle is 0, whose sound then plays to its end by itself. Answers the
// channel's handle, or 0 when nothing could be queued.
int mx_play(pcm_sample* sample, int paused, int handle);
// The same for a streamed voice playing the feed, whose window is the sample. On 0 the feed is
// still the caller's.
int mx_play_stream(music_feed* feed, int paused, int handle);
// Frames a streamed voice's window needs on the open device's mixer; 0 while none is open.
int mx_stream_window_frames();

int mx_new_channel();
void mx_free_channel(int handle);
int mx_stop_channel(int handle);
int mx_hold_channel(int handle, int flag);
int mx_channel_status(int handle);
int mx_channel_position(int handle);
int mx_set_channel_gain(int handle, float value);
int mx_set_channel_speed(int handle, float value);
int mx_set_channel_balance(int handle, float value);
int mx_set_channel_spread(int handle, float value);

}  // namespace sonvra
