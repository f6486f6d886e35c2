#pragma once
// The program's run from its entry, behind the application object main()
// makes: one running copy per session, the main window as the only window
// made at start, the event loop until that window closes. Returns the
// program's result.
int RunQuorvex();
