#pragma once
// Names of the document settings (Page::pPref) that making and editing cards and figures
// read, indexed as the document indexes them.

namespace pinloft::docpref::objects {

inline constexpr int FirstX = 6, FirstY = 7;           // where the first card from the menu goes
inline constexpr int NewWidth = 8, NewHeight = 9;      // size of new cards
inline constexpr int WindowBackground = 11;
inline constexpr int DocumentBackground = 12;
inline constexpr int DocumentFollowsWindow = 13;       // 1: the document takes the window's colour
inline constexpr int TextBackground = 14, TextFollows = 15;
inline constexpr int PictBackground = 16, PictFollows = 17;
inline constexpr int LinkBackground = 18, LinkFollows = 19;
inline constexpr int ChildBackground = 20, ChildFollows = 21;
inline constexpr int BinderBackground = 22, BinderFollows = 23;
inline constexpr int Frame = 32;                       // outline of new cards
inline constexpr int MinWidth = 35, MinHeight = 36;    // smallest object
inline constexpr int StepX = 37, StepY = 38;           // cascade of cards from the menu

} // namespace pinloft::docpref::objects
