#pragma once

// Rounds half away from zero to the given number of decimal places
// (2.5 gives 3, -2.5 gives -3). Every whole-amount rounding of the program
// goes through here with 0 places, so totals agree wherever they are made.
double RoundNum(double value, double places);

// Points as a percentage of an amount: the nearest whole number, a half
// going to the even neighbour; 0 when the result lies outside the range
// of the points.
int PercentPoints(double amount, double percent);
// The same percentage before it is made whole: what a points column is
// given, so that points past their range are refused as the column refuses
// them instead of becoming 0.
double PercentOfAmount(double amount, double percent);
