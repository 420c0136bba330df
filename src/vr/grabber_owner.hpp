#pragma once

namespace vr {

class Grabber;
class LocalAvatar;

// The avatar a grabber belongs to: the first avatar on the grabber's object or one of its parents, else the
// avatar of the scene whose hand bone carries the grabber (or lies above it); nullptr when there is none.
LocalAvatar* AvatarOf(const Grabber& grabber);

}  // namespace vr
