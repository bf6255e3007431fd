// Helpers of the scripted scenes (puzzles 6, 7, 14 and 15): waiting out a dialog, fading and
// filling screen images, hiding and showing the HUD's main panel. Like PuzzleKit, every helper
// tolerates a scene without the manager it needs.
#pragma once

#include <string>

#include "platform/co/Task.h"
#include "platform/tween/Tween.h"

namespace lantern {

class GameObject;
class Image;
class SpriteRenderer;

namespace scene {

// The puzzles that are scripted scenes: they play by themselves, with no move of the player's.
bool IsScripted(int puzzle);

// Plays dialog group `group` and resumes when it has ended. Whatever blocks the story is waited out
// first, so the scene's own dialog is never refused. A group that opens no dialog panel (one that
// does not exist, a speech bubble, a sound cue) resumes at once: a scene that cannot be left must
// never stall on its content.
Task Talk(int group);

// Fades an image's alpha over `seconds` of game time, keeping its colour.
TweenHandle FadeImage(Image* image, float alpha, float seconds);
// Fills an image (fill amount 0 to 1) over `seconds` of game time.
TweenHandle FillImage(Image* image, float amount, float seconds);
void SetImageAlpha(Image* image, float alpha);

// Shows or hides the HUD's main panel.
void ShowMainPanel(bool shown);
// Sets the object's sprite to `name` of `atlas`; keeps the one it has when there is no such
// sprite, so a missing picture never blanks the scene.
void SetSprite(GameObject* object, const std::string& atlas, const std::string& name);
void SetActive(GameObject* object, bool active);

}  // namespace scene
}  // namespace lantern
