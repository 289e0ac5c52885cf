#pragma once

// The project's home page, which the rollout's banner opens in the default
// browser.
const char* const kHomePage = "https://quiltra.example/varitile";
