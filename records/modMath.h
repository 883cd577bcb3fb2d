#pragma once

// Rounds half away from zero to the given number of decimal places
// (2.5 gives 3, -2.5 gives -3). Every whole-amount rounding of the program
// goes through here with 0 places, so totals agree wherever they are made.
double RoundNum(double value, double places);

// Points as a percentage of an amount: the nearest whole number, a half
// going to the even neighbour; 0 when the result lies outside the range
// of the points.
int PercentPoints(double amount, double percent);
