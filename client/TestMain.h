// What the main of the client's test programs offers the tests.
#pragma once

// Fails the running test for the error reports that are recorded (naming
// each report's title and text), then clears them. The test main runs it
// after each test: a report still there is an error the test did not expect
// (one that expects a report checks it and clears it itself), and fixtures
// leave the reports alone in their TearDown. A TearDown that shuts the client
// down, which clears the reports as the program's end does, runs it first.
void CheckErrorReportsLeft();
