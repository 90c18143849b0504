#pragma once

#include "model/exercise.h"

// The exercise compiled into the program: exercises/coeur/coeur.json, read and checked when the
// program was built (tst_embeddedexercise compares it with the file as the loader reads it).
const exercise::Exercise &embedded_exercise();
