// The page's side of the backend: functions of page_library.js that the C++ calls.
#pragma once

#include <cstdint>

extern "C" {

// Sleeps until the next key event or until timeoutMs (-1: no timeout) have passed.
// idle: all the program asked to show is on the page (the canvas's idle mark is set
// while the sleep lasts, unless a file is still being stored).
void vellamor_page_sleep(int timeoutMs, int idle);
// Lets the browser draw and take its events for a moment.
void vellamor_page_yield();
// A key event came: the sleep ends as soon as the browser's handler returns.
void vellamor_page_wake();
// Draws width x height pixels of 4 bytes (R, G, B, 255) on the canvas, whose size
// becomes the frame's; null: a black canvas.
void vellamor_page_draw(const std::uint32_t* rgba, int width, int height);
// The status strip and the key overlay, as decor JSON (status_json.h).
void vellamor_page_decor(const char* json);
void vellamor_page_title(const char* title);
void vellamor_page_fullscreen();
// The canvas downloaded as a PNG file.
void vellamor_page_screenshot();
// Whether the page can play sound.
int vellamor_page_open_audio();
void vellamor_page_close_audio();
// A user's gesture: a speaker that the browser held back may start.
void vellamor_page_gesture();
// A square wave after the tones before it.
void vellamor_page_tone(double frequencyHz, double seconds);
// The program has ended: the page says so.
void vellamor_page_ended(const char* message);
}
