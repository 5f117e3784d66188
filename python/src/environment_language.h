#pragma once
// The language of the messages as the locale's environment names it.
#include "translation/message_language.h"

// The first non-empty of LC_ALL, LC_MESSAGES and LANG, whether or not that
// locale is installed: none, "C", "C.*" or "POSIX" is Czech, so that a bare
// environment keeps the texts as written; a language "cs" is Czech; any other
// English.
TMessageLanguage LanguageFromEnvironment();
