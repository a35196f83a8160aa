KMTF20.N=a
b0.H=h0.S=0.K=x0.0.M=1