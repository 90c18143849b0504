#pragma once

// The heart's key as its exercise file gives it, for the rules tests to hold against their own
// transcription of the teacher's lists and arrows.

#include "model/exerciseloader.h"

#include <QtGlobal>

inline const rules::Scoring &heart_key()
{
    static const exercise::Loaded loaded = exercise::load_exercise_file(HEART_EXERCISE_FILE);
    if (!loaded.exercise) {
        for (const exercise::LoadError &error : loaded.errors)
            qWarning("%s", error.text().c_str());
        qFatal("the heart's exercise file does not load");
    }
    return loaded.exercise->scoring;
}
