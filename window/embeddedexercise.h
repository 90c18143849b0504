#pragma once

#include "model/exerciseloader.h"

#include <QString>

// The exercise compiled into the program, exercises/coeur/coeur.json, loaded and checked once.
// It always loads: tst_embeddedexercise checks it, as the build's own file.
const exercise::Loaded &load_embedded_exercise();

// What to tell the user when it does not load: one line per fault.
QString load_errors_text(const exercise::Loaded &loaded);
