// The program's resources: the menu "MDIMenu" and the icon "AnAnt".
#pragma once

inline constexpr const char* frameMenuName = "MDIMenu";
inline constexpr const char* antIconName = "AnAnt";

// Registers both under their names; registering again replaces them.
void registerFormixResources();
