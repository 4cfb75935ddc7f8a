!!GLES
#ifdef VERTEX
#ifdef SHADOWS
void main() {}
#endif
#ifdef FRAGMENT
void main() {}
#endif
