#pragma once
// The users of this computer and the one the program runs for, kept in
// UserSet.ini in the program folder: CURRENT USER/NAME, the other users as
// USER/NAME_1, NAME_2, ... (the list ends at the first missing or empty
// key) and OPTION/RUN (1: ask for the user at every start). The default
// user is never stored in USER; the dialogs always show it first.

#include "platform/core/StringArray.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CWnd;

constexpr const wchar_t* kDefaultUserName = L"Default User";

CString GetUserSetIniPath();

// Appends the stored users, in order; returns how many were appended.
int ReadUserNames(CStringArray& names);
// OPTION/RUN as stored, 0 when missing.
int ReadUserStartOption();
// CURRENT USER/NAME, "Default User" when missing.
CString ReadStoredCurrentUser();

// A user name becomes part of the settings profile's name, so it must not
// hold what would split or escape that name: the rules of set names.
BOOL IsValidUserName(const wchar_t* name);

// The program-wide current user: "Default User" until start-up read it.
CString GetCurrentUserName();
void SetCurrentUserName(const wchar_t* name);

// The settings profile of a user: the title alone for the default user,
// else "<title> - <user>". Empty for a name that cannot name a profile.
CString MakeUserProfileName(const wchar_t* title, const wchar_t* userName);

// Start-up: reads the current user, falls back to the default user when the
// stored one is no longer listed (or could not name a profile), asks with
// the selection dialog when the start option says so and stores that
// choice. Sets and returns the current user.
CString ResolveStartupUser(CWnd* parent = nullptr);
