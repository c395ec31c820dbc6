#pragma once
// Constants the rubber-band drawers share (one header, so the unity build
// sees each name once).

constexpr double kBandPi = 3.14159265358979323846;
constexpr double kBandTwoPi = 2.0 * kBandPi;
// The arrowheads of the marks open by 15 degrees to each side.
constexpr double kBandArrowAngle = 0.26179938;
// Half the length of the construction lines, world units.
constexpr double kBandLineReach = 20000.0;
