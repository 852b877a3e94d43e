/*
 * Gives each message a fixed number as an offset from one of two bases, as typed compile-time
 * constants that can serve as case labels. Sender and receiver agree only through these values, so
 * an existing number must stay as it is and a new message needs an unused offset.
 */
#pragma once
// Window messages shared by host, pages and dialogs. The numbers are part of the contract.

#include <cstdint>

// Both bases equal the Win32 macros of the same names. A Windows header included earlier would
// replace these names and break the declarations.
constexpr std::uint32_t WM_USER = 0x0400;
constexpr std::uint32_t WM_APP = 0x8000;

constexpr std::uint32_t WM_MAXIMIZEREPORT = WM_USER + 2;
constexpr std::uint32_t WM_ADDRECORD = WM_USER + 3;
constexpr std::uint32_t WM_GRIDVIEWCHANGED = WM_USER + 4;
constexpr std::uint32_t WM_VIEWSETUPCHANGED = WM_USER + 5;
// Offset 6 is skipped, as are 19, 24 and others below; a number never follows from a line's
// position.
constexpr std::uint32_t WM_CANCELPRINT = WM_USER + 7;
constexpr std::uint32_t WM_BROKERCHANGEDATA = WM_USER + 8;
constexpr std::uint32_t WM_REOPENORDERFILE = WM_USER + 9;
constexpr std::uint32_t WM_EDITRECORD = WM_USER + 10;
constexpr std::uint32_t WM_BASECHANGED = WM_USER + 11;
constexpr std::uint32_t WM_MAPNAVIGATE = WM_USER + 12;
constexpr std::uint32_t WM_FOCUSCONTENT = WM_USER + 13;
constexpr std::uint32_t WM_RELAYOUT = WM_USER + 14;
constexpr std::uint32_t WM_SELECTPAGES = WM_USER + 15;
constexpr std::uint32_t WM_LITEREFRESH = WM_USER + 16;
constexpr std::uint32_t WM_PUBLICATIONPAGE = WM_USER + 17;
constexpr std::uint32_t WM_CLEARMARKS = WM_USER + 18;
constexpr std::uint32_t WM_NOLSESSIONFINISHED = WM_USER + 20;
constexpr std::uint32_t WM_WEBCABINETLINK = WM_USER + 21;
constexpr std::uint32_t WM_DOCUMENTLOADED = WM_USER + 22;
constexpr std::uint32_t WM_BEFORENAVIGATE = WM_USER + 23;
constexpr std::uint32_t WM_SHORTCUTACTIVATED = WM_USER + 25;
constexpr std::uint32_t WM_SETUPCHANGED = WM_USER + 29;
constexpr std::uint32_t WM_DEFERREDLOAD = WM_USER + 32;
constexpr std::uint32_t WM_OPENRECORD = WM_USER + 33;
constexpr std::uint32_t WM_SHOWPHOTOS = WM_USER + 34;
constexpr std::uint32_t WM_ADDNEXTPHOTO = WM_USER + 35;
constexpr std::uint32_t WM_GEOPLACEMENTQUERYFORM = WM_USER + 36;
constexpr std::uint32_t WM_FILLCOMBO = WM_USER + 37;
constexpr std::uint32_t WM_APPLYVIEW = WM_USER + 55;
// Counted from WM_APP: 32768 + 1023 = 33791, far above the WM_USER group.
constexpr std::uint32_t WM_DEPOTCHANGED = WM_APP + 0x3FF;
// A key pressed in an embedded browser, offered to the host first: WParam the Qt key, LParam the
// keyboard modifiers.
constexpr std::uint32_t WM_KEYDOWN = 0x0100;

// Stops the build if a base or one of these offsets moves: 1024 + 29 = 1053, 1024 + 55 = 1079.
static_assert(WM_SETUPCHANGED == 1053 && WM_APPLYVIEW == 1079 && WM_DEPOTCHANGED == 33791);
