#pragma once
// The Caps Lock and Num Lock states, as the keyboard itself holds them. Qt has no call for
// it: on X11 they are read from the keyboard extension; elsewhere (offscreen, Wayland) the
// state is unknown unless a key event carried it.
#include <functional>
#include <optional>

namespace travas {

struct Estado {
    std::optional<bool> caps;   // nullopt: unknown here
    std::optional<bool> num;
    bool operator==(const Estado&) const = default;
};

// The keyboard's state now, from the source in use.
Estado le();
// Tests: a source of their own; an empty function restores the keyboard's.
void defineFonte(std::function<Estado()> fonte);
// The keyboard's own source: X11's indicator state, or unknown where there is no X11 display.
Estado doTeclado();

}
