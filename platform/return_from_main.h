#pragma once

// What main's return becomes. On Linux and Windows the code goes back to main's caller as it
// is. In a page, main's caller is gone once main first handed the page back to the browser
// (Asyncify), so the program ends there with exit(code), which the page reports.
int ReturnFromMain(int code);
