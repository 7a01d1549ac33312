// The plain rectangle and point records of the graphics and the GUI.
#pragma once

// A rectangle by its top left corner and its size.
struct TRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TRect&) const = default;
};

struct TPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TPoint&) const = default;
};

// A rectangle by its edges: left and top inside, right and bottom just
// outside. The renderers keep their surface rectangles in this form.
struct TEdgeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const TEdgeRect&) const = default;
};
