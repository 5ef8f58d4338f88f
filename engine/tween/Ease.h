#pragma once

#include <string_view>

namespace engine {

// Robert Penner's easing equations in their usual normalised form: t runs from 0 to 1 and
// every curve gives 0 at t = 0 and 1 at t = 1 (back and elastic overshoot in between).
using EaseFunction = float (*)(float t);

namespace ease {
float Linear(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);
}  // namespace ease

// The curve of a standard ease name: "linear", "easeInQuad", "easeOutBounce",
// "easeInOutElastic", ... Case, '-', '_' and spaces are ignored and the "ease" prefix is
// optional, so the spellings of the common tween libraries ("InOutSine", "EaseOutBack",
// "ease-in-elastic") all match. Null when the name is not known.
EaseFunction FindEase(std::string_view name);

}  // namespace engine
