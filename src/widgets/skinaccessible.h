#pragma once

/// Shows the skinned windows to screen readers as their users know them: each picture
/// button one push button named after its hint, whose press runs its command, and no
/// backdrops or second looks of buttons in between. Safe to call more than once; the
/// application object must exist.
void installSkinAccessibility();
