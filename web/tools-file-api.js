// The build's own function of the exercise tools, in the module exercise-file-tools alone (node,
// with the machine's files: tools.cpp's EXERCISE_TOOLS_READ_FILES part):
//
//   tools.readFile(path) -> {faults: [fault, ...]} or
//                           {faults: [], exercise, family, pictures: {"name.svg": bytes, ...}}
//     The exercise file at path as the loader reads it: its faults, a text each, or its bytes
//     (a Uint8Array), its font's family and the bytes of every picture it lists beside it, each
//     read only from a regular file in the file's folder (its symbolic links followed). The
//     exercise and the pictures go to writePage as they are.

Module["readFile"] = (path) => {
  const faults = toolsWithBytes(path,
    (address, length) => Module._tools_read_file(address, length));
  if (faults > 0) {
    return { faults: new TextDecoder().decode(toolsResult()).split("\n")
      .filter((line) => line !== "") };
  }
  const part = (which, index = 0) => toolsGive(Module._tools_file_part(which, index));
  const pictures = {};
  for (let index = 0; index < Module._tools_file_pictures(); ++index)
    pictures[new TextDecoder().decode(part(2, index))] = part(3, index);
  return { faults: [], exercise: part(0), family: new TextDecoder().decode(part(1)), pictures };
};
