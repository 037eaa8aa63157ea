/*
 * Declares the call that registers the audio component by name.
 */
#pragma once
namespace vr {
void RegisterAudioComponents();
}
