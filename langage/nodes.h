#pragma once
// The node classes the checked tree is compiled into, one header a concept. Included by
// compiler.cpp only.
#include "nodes_places.h"      // the node base, variables, elements, fields, literals
#include "nodes_arithmetic.h"  // operators, comparisons, strings, built-in functions
#include "nodes_calls.h"       // modules, frames, calls
#include "nodes_statements.h"  // assignments, control, input and output, containers
