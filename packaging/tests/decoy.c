// SPDX-License-Identifier: MIT
// A decoy of one of the program's libraries: the link makes it a filter that
// passes every symbol on to the real library, so it holds no code of its own.
